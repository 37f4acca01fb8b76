#include "pipeline/Direction.h"

#include "prefs/Prefs.h"

std::string_view Direction::label() const {
    return value_ == natural ? "Natural" : "Standard";
}

std::string_view Direction::word() const {
    return value_ == natural ? "natural" : "standard";
}

Direction Direction::of(Source source) {
    const Prefs& prefs = Prefs::shared();
    const bool wantsNatural =
        source == Source::trackpad ? prefs.trackpadNatural() : prefs.mouseNatural();
    return wantsNatural ? natural : standard;
}
