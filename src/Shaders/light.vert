#version 440 core
// Lit objects: lighting is done in view space, where the renderer sends the light's direction.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;

uniform mat4 M2W;
uniform mat4 W2C;
uniform mat4 C2P;

out vec3 vViewPosition;
out vec3 vViewNormal;
out vec2 vUv;

void main() {
  mat4 modelView = W2C * M2W;
  vec4 viewPosition = modelView * vec4(aPosition, 1.0);
  vViewPosition = viewPosition.xyz;
  vViewNormal = mat3(transpose(inverse(modelView))) * aNormal;
  vUv = aUv;
  gl_Position = C2P * viewPosition;
}
