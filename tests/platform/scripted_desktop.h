#pragma once
// A desktop for error-dialog tests: a display as far as the dialog can tell (for one scope), and a
// scripted user who presses the given buttons in turn; what each showing of the box held is kept.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/error_dialog.h"

// Sets SDL_VIDEODRIVER for one scope and puts the old value back.
class VideoDriver {
public:
    explicit VideoDriver(const char* driver)
    {
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) saved_ = old;
        setenv("SDL_VIDEODRIVER", driver, 1);
    }
    ~VideoDriver()
    {
        if (saved_)
            setenv("SDL_VIDEODRIVER", saved_->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
    VideoDriver(const VideoDriver&) = delete;
    VideoDriver& operator=(const VideoDriver&) = delete;

private:
    std::optional<std::string> saved_;
};

class ScriptedDesktop final : public ErrorDialogDesktop {
public:
    ErrorDialogButton ShowBox(const std::string& message, bool canIgnore) override
    {
        shown.push_back(message);
        ignoreOffered.push_back(canIgnore);
        if (presses.empty()) return ErrorDialogButton::Closed;
        const ErrorDialogButton press = presses.front();
        presses.erase(presses.begin());
        return press;
    }
    void SetClipboard(const std::string& text) override { clipboard.push_back(text); }

    std::vector<ErrorDialogButton> presses;
    std::vector<std::string> shown;
    std::vector<bool> ignoreOffered;
    std::vector<std::string> clipboard;
};

// Installs a scripted desktop behind a display for one scope.
class ScriptedDesktopScope {
public:
    ScriptedDesktopScope() { ErrorDesktop.Install(&desktop); }
    ~ScriptedDesktopScope() { ErrorDesktop.Install(nullptr); }
    ScriptedDesktopScope(const ScriptedDesktopScope&) = delete;
    ScriptedDesktopScope& operator=(const ScriptedDesktopScope&) = delete;

    VideoDriver display{"x11"};
    ScriptedDesktop desktop;
};
