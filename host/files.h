// The host's file requester and its table of well-known folders.
#pragma once

// Negative result: nothing chosen. Otherwise fullName holds the chosen path.
using LWFileReqFunc = int(const char* title, char* name, char* path, char* fullName,
                          int bufferLength);

using LWDirInfoFunc = const char*(const char* folderKind);
