#pragma once
// Forces a table of numbered texts for one test and restores the default
// (the user's language) afterwards. UserScope stands for a user of the
// language as the program meets one: the Japanese texts come with a Japanese
// locale (dates, numbers and separators in the Japanese forms), the English
// ones with the locale the test has pinned.

#include "shared/modMainTexts.h"

#include <QLocale>

class LanguageScope {
public:
    explicit LanguageScope(modMain::TextLanguage language) { modMain::SetTextLanguage(language); }
    ~LanguageScope() { modMain::SetTextLanguage(modMain::TextLanguage::System); }
    LanguageScope(const LanguageScope &) = delete;
    LanguageScope &operator=(const LanguageScope &) = delete;
};

class UserScope {
public:
    explicit UserScope(modMain::TextLanguage language) : m_texts(language)
    {
        if (language == modMain::TextLanguage::Japanese)
            QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    }
    ~UserScope() { QLocale::setDefault(m_saved); }
    UserScope(const UserScope &) = delete;
    UserScope &operator=(const UserScope &) = delete;

private:
    LanguageScope m_texts;
    QLocale m_saved;
};
