#version 440 core
// One colour with its alpha: HUD elements and the pause overlay.
layout(location = 0) in vec3 aPosition;

uniform mat4 M2W;
uniform mat4 W2C;
uniform mat4 C2P;

void main() {
  gl_Position = C2P * (W2C * (M2W * vec4(aPosition, 1.0)));
}
