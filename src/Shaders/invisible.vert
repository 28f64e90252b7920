#version 440 core
// Models that must not show: they keep their place in the scene but draw no pixel. Every vertex lies beyond
// the far plane, so their triangles are dropped before any of their pixels is visited.
void main() {
  gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
}
