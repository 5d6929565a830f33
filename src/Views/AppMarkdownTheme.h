#pragma once

#include <QString>

#include "Platform/Markdown/MarkdownTheme.h"

namespace Platform {
class MarkdownView;
}

class QWidget;

// The application's one Markdown theme (release notes, onboarding texts), built on first use;
// every call returns a copy of it.
Platform::MarkdownTheme appMarkdownTheme();

// A Markdown view of a text in the application's theme.
Platform::MarkdownView* appMarkdownView(const QString& markdown, QWidget* parent = nullptr);
