#pragma once
// Joins folder and name into destination (size characters, terminator
// included) with one "/" between them unless the folder is empty or already
// ends in "/" or "\". The text is cut to fit; a size below 1 writes nothing.
// destination may be folder itself.
void AppendPath(char* destination, int size, const char* folder, const char* name);
