#version 440 core
// Two paths in one program: single-point particles (isFog 0) and instanced fog planes (isFog 1).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 3) in mat4 aPlaneToWorld;

uniform mat4 W2C;
uniform mat4 C2P;
uniform mat4 M2W_;
uniform vec3 cameraPos;
uniform float size;
uniform int isFog;
// The current view's rectangle (x, y, width, height); its height turns world sizes into pixels.
uniform vec4 viewport = vec4(0.0, 0.0, 1920.0, 1080.0);

out vec2 vUv;

void main() {
  if (isFog != 0) {
    vUv = aUv;
    gl_Position = C2P * W2C * aPlaneToWorld * vec4(aPosition, 1.0);
    gl_PointSize = 1.0;
  } else {
    vUv = vec2(0.0);
    vec4 world = M2W_ * vec4(aPosition, 1.0);
    vec4 view = W2C * world;
    float distance = max(length(world.xyz - cameraPos), 0.01);
    float pixels = size * C2P[1][1] * 0.5 * viewport.w / distance;
    gl_PointSize = clamp(pixels, 1.0, 256.0);
    gl_Position = C2P * view;
  }
}
