// A pair of routines that scramble a short text into a printable one and back
// ("eval_encrypted" runs scripts kept in the scrambled form). It hides a text
// from a casual reader; it is not encryption and protects nothing from anyone
// who has the program.
#pragma once

class String;

// The scrambled form of `text`: the radix-64 text form of two decimal digits,
// which vary from call to call, followed by one scrambled byte per character.
// An empty text gives an empty result.
String scramblePassword(const String& text);

// The text `scrambled` was made from; empty for an empty or malformed text.
String decipherScript(const String& scrambled);
