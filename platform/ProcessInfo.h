// Facts about the running process that names and credentials are made from.
#pragma once

namespace platform {

// The id of this process.
unsigned long processId();

} // namespace platform
