#include "brasko/model/Project.h"
