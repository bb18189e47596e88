/*
 * Keeps three growable matrix stacks and a current pointer in one file-scope state, which the
 * GL-style calls act on. Most calls run the lazy initialiser first, which allocates each stack and
 * pushes one identity. Pushing copies the current top; multiply and translate post-multiply the
 * top in place. Freeing deletes the storage and clears the flag, so the next initialising call
 * rebuilds the stacks.
 */
#include "engine2d/support/MatrixStack.h"

#include <algorithm>

namespace engine2d {

namespace {

    constexpr int kInitialCapacity = 30;
    constexpr int kGrowth = 50;

    struct MatrixState {
        MatrixStack modelView;
        MatrixStack projection;
        MatrixStack texture;
        // Null before initialisation and after freeing; otherwise it points at one of the three
        // stacks.
        MatrixStack* current = nullptr;
        bool initialised = false;
    };

    MatrixState g_matrixState;

    MatrixStack* stackForMode(unsigned int mode)
    {
        switch (mode) {
        case GL_MODELVIEW:
            return &g_matrixState.modelView;
        case GL_PROJECTION:
            return &g_matrixState.projection;
        case GL_TEXTURE:
            return &g_matrixState.texture;
        default:
            return nullptr;
        }
    }

} // namespace

void mat4StackInitialize(MatrixStack* stack)
{
    stack->storage = new Matrix4[kInitialCapacity];
    stack->capacity = kInitialCapacity;
    stack->count = 0;
    stack->top = nullptr;
}

void mat4StackPush(MatrixStack* stack, const Matrix4* matrix)
{
    stack->top = &stack->storage[stack->count];
    mat4Assign(stack->top, matrix);
    stack->count += 1;
    // Growing as soon as the last slot is filled keeps a free slot at index count. With capacity
    // 30, the 30th push grows the storage to 80.
    if (stack->count >= stack->capacity) {
        Matrix4* grown = new Matrix4[stack->capacity + kGrowth];
        std::copy(stack->storage, stack->storage + stack->count, grown);
        delete[] stack->storage;
        stack->storage = grown;
        stack->capacity += kGrowth;
        // Re-pointed because top still addressed the deleted storage.
        stack->top = &stack->storage[stack->count - 1];
    }
}

void mat4StackPop(MatrixStack* stack)
{
    if (stack->count == 0) {
        return;
    }
    stack->count -= 1;
    // Popping the last matrix leaves top null, which the top-checking calls treat as nothing to
    // act on.
    stack->top = stack->count > 0 ? &stack->storage[stack->count - 1] : nullptr;
}

void mat4StackRelease(MatrixStack* stack)
{
    // The stack then takes its default, empty members, so a repeated release deletes only null.
    delete[] stack->storage;
    *stack = MatrixStack();
}

void matrixStacksLazyInit()
{
    if (g_matrixState.initialised) {
        return;
    }
    mat4StackInitialize(&g_matrixState.modelView);
    mat4StackInitialize(&g_matrixState.projection);
    mat4StackInitialize(&g_matrixState.texture);
    g_matrixState.current = &g_matrixState.modelView;
    g_matrixState.initialised = true;

    Matrix4 identity;
    mat4Identity(&identity);
    mat4StackPush(&g_matrixState.modelView, &identity);
    mat4StackPush(&g_matrixState.projection, &identity);
    mat4StackPush(&g_matrixState.texture, &identity);
}

void matrixStackMode(unsigned int mode)
{
    matrixStacksLazyInit();
    if (MatrixStack* stack = stackForMode(mode)) {
        g_matrixState.current = stack;
    }
}

void matrixStackPush()
{
    matrixStacksLazyInit();
    // After the current stack's last matrix is popped, top is null and the push does nothing.
    if (g_matrixState.current->top) {
        mat4StackPush(g_matrixState.current, g_matrixState.current->top);
    }
}

void matrixStackPop()
{
    // Does not initialise, so before first use or after freeing it does nothing.
    if (g_matrixState.current) {
        mat4StackPop(g_matrixState.current);
    }
}

void matrixStackLoadIdentity()
{
    matrixStacksLazyInit();
    if (g_matrixState.current->top) {
        mat4Identity(g_matrixState.current->top);
    }
}

void matrixStackMultiply(const Matrix4* matrix)
{
    matrixStacksLazyInit();
    if (g_matrixState.current->top) {
        mat4Multiply(g_matrixState.current->top, g_matrixState.current->top, matrix);
    }
}

void matrixStackTranslate(float x, float y, float z)
{
    if (!g_matrixState.current || !g_matrixState.current->top) {
        return;
    }
    Matrix4 translation;
    mat4Translation(&translation, x, y, z);
    mat4Multiply(g_matrixState.current->top, g_matrixState.current->top, &translation);
}

void matrixStackGet(unsigned int mode, Matrix4* out)
{
    matrixStacksLazyInit();
    const MatrixStack* stack = stackForMode(mode);
    if (stack && stack->top) {
        mat4Assign(out, stack->top);
    }
}

void matrixStacksFree()
{
    mat4StackRelease(&g_matrixState.modelView);
    mat4StackRelease(&g_matrixState.projection);
    mat4StackRelease(&g_matrixState.texture);
    g_matrixState.current = nullptr;
    g_matrixState.initialised = false;
}

} // namespace engine2d
