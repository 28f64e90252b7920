#version 440 core
in vec2 vUv;
in vec4 vColour;

uniform int enabled = 1;
uniform int isFog;
uniform float alpha;
layout(binding = 0) uniform sampler2D fogTexture;

out vec4 fragColour;

void main() {
  if (isFog != 0) {
    vec4 texel = texture(fogTexture, vUv);
    float a = texel.a * clamp(alpha, 0.0, 1.0);
    if (a < 0.003) discard;
    fragColour = vec4(texel.rgb, a);
    return;
  }
  if (enabled == 0) discard;
  // Round, soft-edged points.
  vec2 fromCentre = gl_PointCoord * 2.0 - 1.0;
  float distanceSquared = dot(fromCentre, fromCentre);
  if (distanceSquared > 1.0) discard;
  fragColour = vec4(vColour.rgb, vColour.a * (1.0 - distanceSquared * distanceSquared));
}
