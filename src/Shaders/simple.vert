#version 440 core
// Flat-coloured geometry: debug shapes, life bars, HUD pieces and objects made in the editor.
layout(location = 0) in vec3 aPosition;

uniform mat4 M2W;
uniform mat4 W2C;
uniform mat4 C2P;

void main() {
  gl_Position = C2P * (W2C * (M2W * vec4(aPosition, 1.0)));
}
