#version 440 core
// The torpedo-view overlay: plane.obj's positions are clip-space coordinates covering the viewport.
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;

uniform mat4 M;

out vec2 vUv;

void main() {
  vUv = aUv;
  gl_Position = M * vec4(aPosition.xy, 0.0, 1.0);
}
