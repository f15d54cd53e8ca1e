// Who runs the program and where the user's own files live: the user name
// (creator of repository objects, client credentials, "ORB::currentUser"),
// the display name (the same text) and the home directory. Computed on the
// first request and kept for the life of the process.
#pragma once

class String;

// The account name of the user, lower case; "nobody" when it cannot be read.
const String& currentUserName();

// The name shown for the user: the same text as `currentUserName`.
const String& currentRealName();

// "HOMEDRIVE" followed by "HOMEPATH" when both are set, else "HOME"; empty
// when neither is there.
const String& currentHomeDirectory();

// The name of the account with every right: "administrator".
const char* superUserName();
