#version 440

layout(location = 0) in vec2 pos;
layout(location = 1) in vec2 uv;

layout(location = 0) out vec2 vUv;

layout(std140, binding = 0) uniform buf {
    mat4 proj;
} ubuf;

void main()
{
    vUv = uv;
    gl_Position = ubuf.proj * vec4(pos.x, pos.y, 0.0, 1.0);
}
