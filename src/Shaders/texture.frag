#version 440 core
in vec2 vUv;

layout(binding = 0) uniform sampler2D texture_diffuse1;
uniform int shouldRender = 1;

out vec4 fragColour;

void main() {
  if (shouldRender == 0) discard;
  vec4 texel = texture(texture_diffuse1, vUv);
  if (texel.a < 0.01) discard;
  fragColour = texel;
}
