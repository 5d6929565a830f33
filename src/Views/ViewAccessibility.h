#pragma once

// Makes the accessibility interfaces of the shell's own link-like widgets: a RefLink is a link
// (plain text when its address forms no URL), a ScaledImage a picture, or a link when it is
// clickable; each link's press action opens it. Installed once, by the first such widget made.
void installViewAccessibility();
