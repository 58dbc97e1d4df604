#version 440

layout(location = 0) in float vT;
layout(location = 1) in vec3 vPos;

layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 mvp;
    vec4 rect;
    vec4 map;
    vec4 misc;
    vec4 color;
    vec4 extra;
} ubuf;

layout(binding = 1) uniform sampler2D scaleTex;

void main()
{
    // Sampled outside the branch: texture lookups need uniform control flow.
    vec4 texel = texture(scaleTex, vec2((vT * 255.0 + 0.5) / 256.0, 0.5));
    vec4 c = ubuf.misc.w > 0.5 ? texel : ubuf.color;
    vec3 n = normalize(cross(dFdx(vPos), dFdy(vPos)));
    if (ubuf.extra.x > 0.0)
        c.rgb *= 1.0 - ubuf.extra.x * (1.0 - abs(n.z));
    float a = c.a * ubuf.misc.z;
    fragColor = vec4(c.rgb * a, a);
}
