/*
 * Asks for a file name in a text box, again and again, until the answer gives a usable path or the
 * box closes without Ok. Show owns the loop and its state: the current folder, the last typed text
 * and the last problem. TypedFileDialog_Prompt turns that state into the box's text, and
 * TypedFileDialog_Answer judges the reply and updates the state for the next round.
 */
#include "platform/typed_file_dialog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/text_input_box.h"

namespace {

constexpr const char* kOpenTitle = "Open";
constexpr const char* kSaveTitle = "Save As";

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Resolved(const std::string& path)
{
    char buffer[PATH_MAX];
    // A path that realpath cannot resolve is returned unchanged, so callers get no error from
    // here.
    return realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

std::string StartFolder(const FileDialogRequest& request)
{
    if (!request.initialDirectory.empty() && IsFolder(request.initialDirectory)) return Resolved(request.initialDirectory);
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof(buffer)) ? std::string(buffer) : std::string("/");
}

class TypedFileDialog final : public FileDialogService {
public:
    bool Show(const FileDialogRequest& request, std::string& chosen) override
    {
        std::string folder = StartFolder(request);
        std::string problem;
        std::string typed = request.fileName;
        for (;;) {
            TextInputBoxRequest box;
            box.title = !request.title.empty() ? request.title : request.save ? kSaveTitle : kOpenTitle;
            box.prompt = TypedFileDialog_Prompt(request, folder, problem);
            box.fields = {{"", typed, false}};
            std::string whyNotShown;
            const TextInputBoxResult result = Platform_ShowTextInputBox(box, whyNotShown);
            // Only a box that could not appear is reported; a box the user closes ends the dialog
            // silently with false.
            if (result == TextInputBoxResult::NoFont || result == TextInputBoxResult::NotShown)
                std::fprintf(stderr, "The file dialog cannot be shown (%s); no file is chosen.\n", whyNotShown.c_str());
            if (result != TextInputBoxResult::Ok) return false;
            typed = box.fields[0].text;
            const std::string before = folder;
            if (TypedFileDialog_Answer(request, typed, folder, chosen, problem)) return true;
            // After an error the text stays in the field to be corrected. After a move it is
            // cleared, because the folder's name would now be looked up inside that folder.
            if (folder != before) typed.clear();
        }
    }
};

}  // namespace

bool TypedFileDialog_Answer(const FileDialogRequest& request, const std::string& typed, std::string& folder,
                            std::string& chosen, std::string& problem)
{
    problem.clear();
    // An empty answer sets no problem, so the box comes back without a message.
    if (typed.empty()) return false;
    std::string path = typed.front() == '/' ? typed : folder + (folder.ends_with('/') ? "" : "/") + typed;
    if (IsFolder(path)) {
        folder = Resolved(path);
        return false;
    }
    if (request.save) {
        const size_t slash = path.rfind('/');
        const std::string name = path.substr(slash + 1);
        // "png;*.jpg" offers its first extension.
        const std::string extension = request.defaultExtension.substr(0, request.defaultExtension.find(';'));
        // With "png" as the extension, "shot" becomes "shot.png" but "shot.v2" stays as typed,
        // since a dot anywhere in the name counts as an extension.
        if (!extension.empty() && name.find('.') == std::string::npos) path += "." + extension;
        const std::string parent = path.substr(0, path.rfind('/'));
        if (!IsFolder(parent.empty() ? "/" : parent)) {
            problem = typed + "\nThe folder does not exist. Check the name and try again.";
            return false;
        }
        // Only the parent is resolved, because the file to save need not exist yet. For
        // "/shot.png" the parent is empty and "/" stands in, which gives "//shot.png"; the next
        // line drops the extra slash.
        chosen = Resolved(parent.empty() ? "/" : parent) + path.substr(path.rfind('/'));
        if (chosen.starts_with("//")) chosen.erase(0, 1);
        return true;
    }
    if (!IsFile(path)) {
        problem = typed + "\nFile not found. Check the file name and try again.";
        return false;
    }
    chosen = Resolved(path);
    return true;
}

std::string TypedFileDialog_Prompt(const FileDialogRequest& request, const std::string& folder, const std::string& problem)
{
    std::string prompt;
    if (!problem.empty()) prompt += problem + "\n\n";
    prompt += "Folder: " + folder;
    if (!request.choices.empty()) {
        prompt += "\nFiles of type:";
        for (const FileFilterChoice& choice : request.choices) {
            prompt += "\n  " + choice.description;
            // A description such as "Images (*.png)" already shows its pattern, so it is not
            // repeated.
            if (!choice.pattern.empty() && choice.description.find(choice.pattern) == std::string::npos)
                prompt += " (" + choice.pattern + ")";
        }
    }
    prompt += request.save ? "\nFile name to save as:" : "\nFile name to open:";
    return prompt;
}

FileDialogService& TypedFileDialogs()
{
    static TypedFileDialog dialog;
    return dialog;
}
