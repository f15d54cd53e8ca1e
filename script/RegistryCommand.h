// The command "registry": scripts read and write string values of the
// registry and create and delete its keys, in the user's registry store
// (platform/Registry.h). Every failure is raised as a numbered ERROR.
//     registry get root key valueName
//     registry set root key valueName data
//     registry create root key
//     registry delete root key
// The value name "(Default)" stands for the key's unnamed value.
#pragma once

// Creates the command "registry" in the interpreter.
void registerRegistryCommand();
