#version 440 core
// Models that must not show: they keep their place in the scene but draw no pixel.
layout(location = 0) in vec3 aPosition;

uniform mat4 M2W;
uniform mat4 W2C;
uniform mat4 C2P;

void main() {
  gl_Position = C2P * W2C * M2W * vec4(aPosition, 1.0);
}
