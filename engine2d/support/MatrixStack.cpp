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
        MatrixStack* current = nullptr;
        bool initialised = false;
    };

    MatrixState g_state;

    MatrixStack* stackForMode(unsigned int mode)
    {
        switch (mode) {
        case GL_MODELVIEW:
            return &g_state.modelView;
        case GL_PROJECTION:
            return &g_state.projection;
        case GL_TEXTURE:
            return &g_state.texture;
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
    if (stack->count >= stack->capacity) {
        Matrix4* grown = new Matrix4[stack->capacity + kGrowth];
        std::copy(stack->storage, stack->storage + stack->count, grown);
        delete[] stack->storage;
        stack->storage = grown;
        stack->capacity += kGrowth;
        stack->top = &stack->storage[stack->count - 1];
    }
}

void mat4StackPop(MatrixStack* stack)
{
    if (stack->count == 0) {
        return;
    }
    stack->count -= 1;
    stack->top = stack->count > 0 ? &stack->storage[stack->count - 1] : nullptr;
}

void mat4StackRelease(MatrixStack* stack)
{
    delete[] stack->storage;
    *stack = MatrixStack();
}

void matrixStacksLazyInit()
{
    if (g_state.initialised) {
        return;
    }
    mat4StackInitialize(&g_state.modelView);
    mat4StackInitialize(&g_state.projection);
    mat4StackInitialize(&g_state.texture);
    g_state.current = &g_state.modelView;
    g_state.initialised = true;

    Matrix4 identity;
    mat4Identity(&identity);
    mat4StackPush(&g_state.modelView, &identity);
    mat4StackPush(&g_state.projection, &identity);
    mat4StackPush(&g_state.texture, &identity);
}

void matrixStackMode(unsigned int mode)
{
    matrixStacksLazyInit();
    if (MatrixStack* stack = stackForMode(mode)) {
        g_state.current = stack;
    }
}

void matrixStackPush()
{
    matrixStacksLazyInit();
    if (g_state.current->top) {
        mat4StackPush(g_state.current, g_state.current->top);
    }
}

void matrixStackPop()
{
    if (g_state.current) {
        mat4StackPop(g_state.current);
    }
}

void matrixStackLoadIdentity()
{
    matrixStacksLazyInit();
    if (g_state.current->top) {
        mat4Identity(g_state.current->top);
    }
}

void matrixStackMultiply(const Matrix4* matrix)
{
    matrixStacksLazyInit();
    if (g_state.current->top) {
        mat4Multiply(g_state.current->top, g_state.current->top, matrix);
    }
}

void matrixStackTranslate(float x, float y, float z)
{
    if (!g_state.current || !g_state.current->top) {
        return;
    }
    Matrix4 translation;
    mat4Translation(&translation, x, y, z);
    mat4Multiply(g_state.current->top, g_state.current->top, &translation);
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
    mat4StackRelease(&g_state.modelView);
    mat4StackRelease(&g_state.projection);
    mat4StackRelease(&g_state.texture);
    g_state.current = nullptr;
    g_state.initialised = false;
}

} // namespace engine2d
