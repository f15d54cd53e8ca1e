// Where the installation keeps a customization file: <K5_home>/etc.
#pragma once

#include "foundation/PathName.h"
#include "foundation/String.h"

// The value of K5_home, empty when it is not set.
String installationHome();
// <K5_home>/etc/<name>.<ext>.
PathName installationEtcFile(const String& name, const String& ext);
