#version 440 core
// Two paths in one program: instanced particles drawn as points (isFog 0) and instanced fog planes (isFog 1).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 3) in mat4 aPlaneToWorld;
// Per particle (one instance each): world position, size in world units, colour.
layout(location = 7) in vec3 aParticlePosition;
layout(location = 8) in float aParticleSize;
layout(location = 9) in vec4 aParticleColour;

uniform mat4 W2C;
uniform mat4 C2P;
uniform mat4 M2W_ = mat4(1.0);
uniform vec3 cameraPos;
uniform int isFog;
// The current view's rectangle (x, y, width, height); its height turns world sizes into pixels.
uniform vec4 viewport = vec4(0.0, 0.0, 1920.0, 1080.0);

out vec2 vUv;
out vec4 vColour;

void main() {
  if (isFog != 0) {
    vUv = aUv;
    vColour = vec4(1.0);
    gl_Position = C2P * (W2C * (aPlaneToWorld * vec4(aPosition, 1.0)));
    gl_PointSize = 1.0;
  } else {
    vUv = vec2(0.0);
    vColour = aParticleColour;
    vec4 world = M2W_ * vec4(aParticlePosition, 1.0);
    vec4 view = W2C * world;
    float distance = max(length(world.xyz - cameraPos), 0.01);
    float pixels = aParticleSize * C2P[1][1] * 0.5 * viewport.w / distance;
    gl_PointSize = clamp(pixels, 1.0, 256.0);
    gl_Position = C2P * view;
  }
}
