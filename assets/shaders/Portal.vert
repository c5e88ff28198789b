// Portal surfaces: the texture is the other world seen from this very camera, so each
// fragment samples it where it lies on the screen.
layout(location = 0) in vec3 a_position;

uniform mat4 cirrus_Model;
uniform mat4 cirrus_ViewProj;

out vec4 v_clip;

void main() {
    vec4 world = cirrus_Model * vec4(a_position, 1.0);
    gl_Position = cirrus_ViewProj * world;
    v_clip = gl_Position;
}
