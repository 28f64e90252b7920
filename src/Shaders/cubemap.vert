#version 440 core
// The sky box: a cube around the camera, always behind everything else.
layout(location = 0) in vec3 aPosition;

uniform mat4 M2W;
uniform mat4 W2C;
uniform mat4 C2P;

out vec3 vDirection;

void main() {
  vDirection = mat3(M2W) * aPosition;
  vec4 clip = C2P * (W2C * (M2W * vec4(aPosition, 1.0)));
  // Depth at the far plane, so the sky passes the LEQUAL test only where nothing else was drawn.
  gl_Position = clip.xyww;
}
