// What the client halves that freeze working external file versions before
// a remote version operation share: the undo of those freezes and the
// comment they carry when the caller gives none.
#pragma once

#include "foundation/String.h"
#include "orb/ORB_Sequence.h"

#include <functional>

class ConfigVersion;
class FileVersion;
class SystemVersion_proxy;

// Unfreezes in `configVersion` (nil lets each version's path choose) every
// external file version of `frozen` that is still frozen; the others are
// skipped, so running it again over the same list does nothing more. A
// failed unfreeze leaves its messages and ERROR 112167 naming the version,
// which is then taken out of the list (made nil), so that a later pass
// over it neither asks again nor names it twice; the rest are still tried.
// 0, or -1 when any failed.
int unfreezeExternalFiles(const ConfigVersion& configVersion, ORB_Sequence<FileVersion>& frozen);

// The text of the MESSAGE `number` as the message file gives it, placeholders
// unfilled: the comment of a freeze made on an operation's own account. The
// message is never posted.
String freezeComment(int number);

// The comments of the freezes before a copy, select or deselect, and before
// a derive.
constexpr int copyFreezeComment = 112112;
constexpr int deriveFreezeComment = 112114;

// Whether the file version is working and its file external: 1 or 0; -1
// when an image it needs could not be had.
int workingExternal(const FileVersion& version);

// Freezes the file version (its own freeze, which uploads an external
// version's contents) with `comment` when it is working and its file is
// external, and appends it to `frozen`, also when the freeze failed: one
// that fails after its remote half is frozen all the same, and the undo goes
// by the status. 0 when frozen or left alone; -1 when the freeze failed or
// an image could not be had.
int freezeWhenWorkingExternal(const FileVersion& version, const String& comment,
                              ORB_Sequence<FileVersion>& frozen);

// Calls `each` with every local file version of the system version that is
// working and external, in order, as long as it answers 0. The first other
// answer is returned; -1 also when the list or an image could not be had;
// otherwise 0.
int forEachWorkingExternal(SystemVersion_proxy& systemVersion,
                           const std::function<int(const FileVersion&)>& each);
