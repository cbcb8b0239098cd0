// Writes the template project pirndata.ini: an empty project with the
// default conditions, in the project file layout, by the program's own
// writer. The build runs it to put the template into the run folder.
//
//   brasko_make_template <output path>
#include <cstdio>

#include "brasko/model/DefaultConditions.h"
#include "brasko/io/ProjectFile.h"
#include "brasko/model/Project.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output path>\n", argv[0]);
    return 2;
  }
  brasko::Project project;
  brasko::DefaultConditions(project);
  if (brasko::WriteDataFile(project, argv[1]) != 0) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
