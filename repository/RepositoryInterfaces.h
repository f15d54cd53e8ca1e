// RepositoryInterfaces: keeps every generated repository interface in the
// program.
#pragma once

// Each interface registers its proxy factory at static initialisation, but a
// static library links only the objects somebody refers to: the program
// calls this once at start-up so that every repository class has its
// factory, whatever the script reaches. Answers how many are registered.
int RepositoryInterfaces();
