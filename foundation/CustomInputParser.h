// The field parser of the record-file reader: a small state machine over a
// character scanner that cuts the input into records and fields, drops
// comments and the blanks around fields, and resolves escapes.
#pragma once

#include "foundation/CustomPosition.h"

#include <streambuf>

class CustomInput;

class CustomInputParser {
public:
    // Parser states.
    enum State : int {
        created = 0,
        endOfRecord = 2,
        fieldStart = 3,
        inField = 4,
        atSeparator = 5,
        recordUsedUp = 6,
        afterEscape = 7,
        inBlanks = 8,
        failed = 9,
    };

    CustomInputParser();
    virtual ~CustomInputParser();
    CustomInputParser(const CustomInputParser&) = delete;
    CustomInputParser& operator=(const CustomInputParser&) = delete;

    // Skips blanks, line ends and comments up to the next record. At the end of
    // the input the owner stream reports end of file and the parser fails;
    // otherwise it stands at the start of field 1.
    virtual void beginRecord();

    // Reads the next field of the current record. Returns its text, valid until
    // the next call, or null when the parser has failed (the owner stream is
    // then in its fail state). A record that is used up gives empty texts.
    virtual const char* nextField();

    // Connects the parser to the stream it reads for.
    void setOwner(CustomInput* stream) { owner = stream; }

    // Starts over at the beginning of the owner's stream buffer and positions
    // on the first record; a buffer that cannot be rewound fails the parser.
    void reset();

    const CustomPosition& position() const { return position_; }
    int state() const { return state_; }
    void setState(int newState) { state_ = newState; }

private:
    // Reads characters from the stream buffer, keeps the position of the
    // current character, and collects the text of the field being read.
    class Scanner {
    public:
        explicit Scanner(CustomPosition* position);
        ~Scanner();
        Scanner(const Scanner&) = delete;
        Scanner& operator=(const Scanner&) = delete;

        // Starts over on a buffer, as if a line feed had just been read.
        void restart(std::streambuf* buffer);
        // Leaves the current character (counting it in the position) and reads
        // the next one as an unsigned byte, or -1 at the end of the input.
        void advance();
        int current() const { return current_; }

        void clearToken();
        void keep(int c);         // appends c to the token
        void markLength();        // remembers the token length
        void cutToMarkedLength(); // drops what was kept since
        const char* token() const { return token_; }

    private:
        int current_ = '\n';
        char* token_;
        int capacity;
        int length = 0;
        int marked = 0;
        CustomPosition* position;
        std::streambuf* buffer = nullptr;
    };

    void skipBlanks();

    CustomInput* owner = nullptr;
    CustomPosition position_;
    Scanner scanner;
    int state_ = created;
};
