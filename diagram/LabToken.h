// The building blocks of the label readers: each token recognises its own
// characters at a position of a text and, on success, records where it
// matched (blanks skipped on both sides included) and moves the position on.
// Tokens are stack values used for one parse or a loop of parses; a failed
// parse leaves the record of the last success, so `start` of -1 means that
// the token never matched. Scanning stops at the first NUL; a blank is what
// isLocaleSpace says of the byte.
#pragma once

#include "foundation/CharSet.h"
#include "foundation/String.h"

class LabToken {
public:
    explicit LabToken(int skipBlanks);
    virtual ~LabToken();

    // 0 with the position advanced and the record set, or -1 with both
    // unchanged.
    int parse(const String& text, unsigned& position);
    // The recogniser proper, on the working position that parse hands it.
    virtual int match(const String& text, unsigned& position) = 0;

    // The matched characters, blanks included; empty when never matched.
    String text(const String& source) const;
    // The same without blanks: how a name that runs over blanks is read.
    String compactText(const String& source) const;

    int start = -1;
    int length = -1;
    int skipBlanks;
};

// One or more characters up to a NUL or a terminator. The blank is never a
// terminator, whatever the given set holds.
class LabIdent : public LabToken {
public:
    // Terminators ":=(){},$/" and the line feed.
    explicit LabIdent(int skipBlanks);
    LabIdent(int skipBlanks, const String& terminatorCharacters);
    int match(const String& text, unsigned& position) override;

    CharSet terminators;
};

// ASCII digits only; always skips blanks.
class LabNumber : public LabToken {
public:
    LabNumber();
    int match(const String& text, unsigned& position) override;
};

class LabPunctuation : public LabToken {
public:
    LabPunctuation(int skipBlanks, char character);
    int match(const String& text, unsigned& position) override;

    char character;
};

// "{", blanks, then a case-sensitive prefix test of the word; succeeds on any
// "{" and leaves the verdict in `matched`.
class LabConstraint : public LabToken {
public:
    LabConstraint(int skipBlanks, const String& word);
    int match(const String& text, unsigned& position) override;

    String word;
    int matched = 0;
};

// "[" up to and including the next "]", or to the end.
class CondToken : public LabToken {
public:
    explicit CondToken(int skipBlanks);
    int match(const String& text, unsigned& position) override;
};

// A sequence expression that a ":" (not ":=") follows; the colon is left to
// the caller.
class SeqExprToken : public LabToken {
public:
    explicit SeqExprToken(int skipBlanks);
    int match(const String& text, unsigned& position) override;
};

// A predecessor list that a "/" follows; the slash is left to the caller.
class PredGuardToken : public LabToken {
public:
    explicit PredGuardToken(int skipBlanks);
    int match(const String& text, unsigned& position) override;
};

// An event: a name, optionally with an argument list. Always succeeds.
class EvActToken : public LabToken {
public:
    EvActToken(int skipBlanks, int multiLine);
    int match(const String& text, unsigned& position) override;

    // Non-zero: a line feed does not end a name.
    int multiLine;

protected:
    // The name terminators: `characters`, plus the line feed unless
    // multi-line.
    String nameTerminators(const char* characters) const;
    int matchEvent(const String& text, unsigned& position) const;
};

// An action: optionally a name and ":=", then an event.
class ActionToken : public EvActToken {
public:
    ActionToken(int skipBlanks, int multiLine);
    int match(const String& text, unsigned& position) override;
};

// A send: a target name, optionally "." and an event.
class SendToken : public EvActToken {
public:
    SendToken(int skipBlanks, int multiLine);
    int match(const String& text, unsigned& position) override;
};

// Actions separated by ",".
class ActionListToken : public EvActToken {
public:
    ActionListToken(int skipBlanks, int multiLine);
    int match(const String& text, unsigned& position) override;
};
