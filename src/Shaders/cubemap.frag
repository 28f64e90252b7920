#version 440 core
in vec3 vDirection;

layout(binding = 0) uniform samplerCube cubemap;

out vec4 fragColour;

void main() {
  fragColour = vec4(texture(cubemap, vDirection).rgb, 1.0);
}
