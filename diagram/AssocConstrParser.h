// Multiplicities in the two notations: the UML text a user types and shows
// ('1', '*', '0..1', '1..5'), and the two stored forms, the kind word
// ("one", "many", "optional") and the OMT range text ('1', '0+', '0-1',
// '1-5'). Nothing here fails: an item neither notation reads is carried
// over as text.
#pragma once

#include "foundation/String.h"

// One bound is kept in both strings.
class MultSpec {
public:
    void reset() {
        upper = String();
        lower = String();
        isRange = 0;
    }
    String upper;
    String lower;
    int isRange = 0;
};

class AssocConstrParser {
public:
    virtual ~AssocConstrParser() = default;

    struct Omt {
        String range;
        String kind;
    };
    static Omt umlToOmt(const String& text);
    static String omtToUml(const String& range, const String& kind);
    // The kind of text with the range of other.
    static void mergeMultiplicity(String& text, const String& other);

    // The steps of the conversions.
    // 0 at the end; else the next item up to "," or a closing "}" (the
    // comma consumed) and 1.
    static int nextItem(const String& text, unsigned& position, String& item);
    static void appendItem(String& list, const String& item, int spaced);
    static int parseUmlSpec(const String& text, MultSpec& spec);
    static int parseOmtSpec(const String& text, MultSpec& spec);
    static String umlTextOfSpec(const MultSpec& spec);
    static String omtTextOfSpec(const MultSpec& spec);
    static String umlTextOfKind(const String& word);
    static String omtTextOfKind(const String& word);
    static int kindOfUmlText(const String& text, String& kind);
    static String kindOfSpec(const MultSpec& spec);
    static String combineKinds(const String& current, const String& next);
};
