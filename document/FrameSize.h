#pragma once
// Whether the frames of a file can be made at all. Shared by the editor's load and shp-tool, so
// both refuse the same files with the same words.
#include <string>

// Frames can be sized unless a file with images gives a negative width, or a negative height with
// a positive width (with no columns the height sizes nothing). Throws ERangeError naming the file
// otherwise.
void CheckFrameSize(const std::string& fileName, int count, int width, int height);
