#version 440 core
// Textured, unlit: HUD icons and menu items.
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;

uniform mat4 M2W;
uniform mat4 W2C;
uniform mat4 C2P;

out vec2 vUv;

void main() {
  vUv = aUv;
  gl_Position = C2P * (W2C * (M2W * vec4(aPosition, 1.0)));
}
