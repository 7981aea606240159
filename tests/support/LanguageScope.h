#pragma once
// Forces a table of numbered texts for one test and restores the default
// (the user's language) afterwards.

#include "shared/modMainTexts.h"

class LanguageScope {
public:
    explicit LanguageScope(modMain::TextLanguage language) { modMain::SetTextLanguage(language); }
    ~LanguageScope() { modMain::SetTextLanguage(modMain::TextLanguage::System); }
    LanguageScope(const LanguageScope &) = delete;
    LanguageScope &operator=(const LanguageScope &) = delete;
};
