// The engine's model-view, projection and texture matrix stacks, selected by
// the classic GL matrix-mode values, and the growable stack beneath them.
// Main thread only.
#pragma once

#include "engine2d/support/Matrix4.h"

// OpenGL ES 2.0 headers no longer define the matrix modes.
#ifndef GL_MODELVIEW
#define GL_MODELVIEW 0x1700
#endif
#ifndef GL_PROJECTION
#define GL_PROJECTION 0x1701
#endif
#ifndef GL_TEXTURE
#define GL_TEXTURE 0x1702
#endif

namespace engine2d {

struct MatrixStack {
    int capacity = 0;
    int count = 0;
    Matrix4* top = nullptr; // null while the stack is empty
    Matrix4* storage = nullptr;
};

// Room for 30 matrices, none in use.
void mat4StackInitialize(MatrixStack* stack);
// Grows by 50 matrices whenever the stack becomes full.
void mat4StackPush(MatrixStack* stack, const Matrix4* matrix);
// Pops must balance pushes; popping an empty stack does nothing.
void mat4StackPop(MatrixStack* stack);
void mat4StackRelease(MatrixStack* stack);

// The three stacks are set up on first use, each holding one identity, with
// the model-view stack current.
void matrixStacksLazyInit();
// Another mode value leaves the current stack as it is.
void matrixStackMode(unsigned int mode);
// Pushes a copy of the current top.
void matrixStackPush();
void matrixStackPop();
void matrixStackLoadIdentity();
// top = top x matrix
void matrixStackMultiply(const Matrix4* matrix);
// top = top x translation; only used while drawing, once the stacks exist.
void matrixStackTranslate(float x, float y, float z);
// Copies the top of that mode's stack; another mode leaves out untouched.
void matrixStackGet(unsigned int mode, Matrix4* out);
// Releases the stacks; the next use sets them up again.
void matrixStacksFree();

} // namespace engine2d
