#version 440

layout(location = 0) in vec2 uv;
layout(location = 1) in float value;

layout(location = 0) out float vT;
layout(location = 1) out vec3 vPos;

layout(std140, binding = 0) uniform buf {
    mat4 mvp;
    vec4 rect;
    vec4 map;
    vec4 misc;
    vec4 color;
    vec4 extra;
} ubuf;

void main()
{
    float h = value * ubuf.map.x + ubuf.map.y;
    float t = ubuf.map.z > 0.5 ? abs(h) : (h + 1.0) * 0.5;
    t = clamp(t, 0.0, 1.0);
    if (ubuf.map.w > 1.5) {
        float steps = ubuf.map.w - 1.0;
        t = min(floor(t * steps), steps) / steps;
    }
    vT = t;
    vec3 p = vec3(ubuf.rect.x + uv.x * ubuf.rect.z,
                  ubuf.rect.y + uv.y * ubuf.rect.w,
                  clamp(h, -1.0001, 1.0001) * ubuf.misc.x + ubuf.misc.y);
    vPos = p;
    gl_Position = ubuf.mvp * vec4(p, 1.0);
}
