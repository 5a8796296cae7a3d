// Reads a running program through UI Automation, as Narrator or NVDA does.
//   uiaclient tree TITLE     the top-level window with this title and every
//                            element under it, in the tree's order
//   uiaclient focus SECONDS  each element that takes the keyboard, for that
//                            long, as the focus-changed events report them
// One element a line, in UTF-8: control type | name | full description |
// left,top,width,height | "labelled by" the name of its label, if it has
// one | "focused" if it has the keyboard; a line break in a text is
// written \n.
// Exits 1 if the window is not there or UI Automation is not to be had.
// Only the calls Wine's UI Automation has are used: no Invoke pattern, no
// property conditions, properties read with GetCurrentPropertyValueEx.

#include <ole2.h>
#include <uiautomation.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string utf8(const wchar_t *text, int length = -1)
{
    if (!text)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    if (length < 0 && !out.empty())
        out.pop_back(); // the terminating zero
    return out;
}

std::wstring wide(const char *text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring out(size, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), size);
    out.pop_back();
    return out;
}

const char *controlTypeName(long id)
{
    static const struct
    {
        long id;
        const char *name;
    } types[] = {
        { UIA_ButtonControlTypeId, "Button" },       { UIA_CheckBoxControlTypeId, "CheckBox" },
        { UIA_ComboBoxControlTypeId, "ComboBox" },   { UIA_EditControlTypeId, "Edit" },
        { UIA_HyperlinkControlTypeId, "Hyperlink" }, { UIA_ImageControlTypeId, "Image" },
        { UIA_ListControlTypeId, "List" },           { UIA_ListItemControlTypeId, "ListItem" },
        { UIA_MenuBarControlTypeId, "MenuBar" },     { UIA_MenuControlTypeId, "Menu" },
        { UIA_MenuItemControlTypeId, "MenuItem" },   { UIA_RadioButtonControlTypeId, "RadioButton" },
        { UIA_ScrollBarControlTypeId, "ScrollBar" }, { UIA_StatusBarControlTypeId, "StatusBar" },
        { UIA_TextControlTypeId, "Text" },           { UIA_ToolTipControlTypeId, "ToolTip" },
        { UIA_CustomControlTypeId, "Custom" },       { UIA_GroupControlTypeId, "Group" },
        { UIA_DocumentControlTypeId, "Document" },   { UIA_WindowControlTypeId, "Window" },
        { UIA_PaneControlTypeId, "Pane" },           { UIA_TitleBarControlTypeId, "TitleBar" },
    };
    for (const auto &type : types) {
        if (type.id == id)
            return type.name;
    }
    return "Other";
}

// A text on one line: its line breaks as \n.
std::string text(IUIAutomationElement *element, PROPERTYID property)
{
    VARIANT value;
    VariantInit(&value);
    std::string out;
    if (SUCCEEDED(element->GetCurrentPropertyValueEx(property, TRUE, &value)) && value.vt == VT_BSTR)
        out = utf8(value.bstrVal, SysStringLen(value.bstrVal));
    VariantClear(&value);
    for (std::size_t at = 0; (at = out.find('\n', at)) != std::string::npos; at += 2)
        out.replace(at, 1, "\\n");
    return out;
}

long number(IUIAutomationElement *element, PROPERTYID property)
{
    VARIANT value;
    VariantInit(&value);
    long out = 0;
    if (SUCCEEDED(element->GetCurrentPropertyValueEx(property, TRUE, &value))) {
        if (value.vt == VT_I4)
            out = value.lVal;
        else if (value.vt == VT_BOOL)
            out = value.boolVal != VARIANT_FALSE;
    }
    VariantClear(&value);
    return out;
}

std::string rectangle(IUIAutomationElement *element)
{
    VARIANT value;
    VariantInit(&value);
    std::string out = "?";
    if (SUCCEEDED(element->GetCurrentPropertyValueEx(UIA_BoundingRectanglePropertyId, TRUE, &value))
        && value.vt == (VT_ARRAY | VT_R8) && value.parray) {
        LONG last = -1;
        double *box = nullptr;
        SafeArrayGetUBound(value.parray, 1, &last);
        if (last >= 3 && SUCCEEDED(SafeArrayAccessData(value.parray, reinterpret_cast<void **>(&box)))) {
            char line[96];
            std::snprintf(line, sizeof line, "%.0f,%.0f,%.0f,%.0f", box[0], box[1], box[2], box[3]);
            out = line;
            SafeArrayUnaccessData(value.parray);
        }
    }
    VariantClear(&value);
    return out;
}

// The name of the element that labels this one, if one does.
std::string labelledBy(IUIAutomationElement *element)
{
    VARIANT value;
    VariantInit(&value);
    std::string out;
    if (SUCCEEDED(element->GetCurrentPropertyValueEx(UIA_LabeledByPropertyId, TRUE, &value)) && value.vt == VT_UNKNOWN
        && value.punkVal) {
        IUIAutomationElement *label = nullptr;
        if (SUCCEEDED(value.punkVal->QueryInterface(__uuidof(IUIAutomationElement), reinterpret_cast<void **>(&label)))
            && label) {
            out = text(label, UIA_NamePropertyId);
            label->Release();
        }
    }
    VariantClear(&value);
    return out;
}

void print(IUIAutomationElement *element)
{
    std::string line = controlTypeName(number(element, UIA_ControlTypePropertyId));
    line += " | " + text(element, UIA_NamePropertyId);
    line += " | " + text(element, UIA_FullDescriptionPropertyId);
    line += " | " + rectangle(element);
    const std::string label = labelledBy(element);
    if (!label.empty())
        line += " | labelled by " + label;
    if (number(element, UIA_HasKeyboardFocusPropertyId))
        line += " | focused";
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

int tree(IUIAutomation *automation, const char *title)
{
    HWND window = FindWindowW(nullptr, wide(title).c_str());
    if (!window) {
        std::fprintf(stderr, "no window titled %s\n", title);
        return 1;
    }
    IUIAutomationElement *root = nullptr;
    IUIAutomationCondition *all = nullptr;
    IUIAutomationElementArray *found = nullptr;
    if (FAILED(automation->ElementFromHandle(window, &root)) || !root || FAILED(automation->CreateTrueCondition(&all))
        || FAILED(root->FindAll(TreeScope_Descendants, all, &found)) || !found) {
        std::fprintf(stderr, "UI Automation did not give the window's elements\n");
        return 1;
    }
    print(root);
    int count = 0;
    found->get_Length(&count);
    for (int i = 0; i < count; ++i) {
        IUIAutomationElement *element = nullptr;
        if (SUCCEEDED(found->GetElement(i, &element)) && element) {
            print(element);
            element->Release();
        }
    }
    found->Release();
    all->Release();
    root->Release();
    return 0;
}

// Told of each focus change, on a thread of UI Automation's own.
class FocusWatcher : public IUIAutomationFocusChangedEventHandler
{
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_references); }
    ULONG STDMETHODCALLTYPE Release() override { return InterlockedDecrement(&m_references); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override
    {
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IUIAutomationFocusChangedEventHandler)) {
            *object = static_cast<IUIAutomationFocusChangedEventHandler *>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement *sender) override
    {
        if (sender)
            print(sender);
        return S_OK;
    }

private:
    LONG m_references = 1; // lives on the stack of focus()
};

int focus(IUIAutomation *automation, int seconds)
{
    FocusWatcher watcher;
    if (FAILED(automation->AddFocusChangedEventHandler(nullptr, &watcher))) {
        std::fprintf(stderr, "UI Automation took no focus-changed event handler\n");
        return 1;
    }
    std::fprintf(stderr, "watching\n");
    Sleep(seconds * 1000);
    automation->RemoveAllEventHandlers();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: uiaclient tree TITLE | focus SECONDS\n");
        return 2;
    }
    // Events come on UI Automation's own threads: a free-threaded client.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    IUIAutomation *automation = nullptr;
    if (FAILED(CoCreateInstance(__uuidof(CUIAutomation), nullptr, CLSCTX_INPROC_SERVER, __uuidof(IUIAutomation),
                                reinterpret_cast<void **>(&automation)))) {
        std::fprintf(stderr, "UI Automation is not to be had here\n");
        return 1;
    }
    const std::string mode = argv[1];
    const int result = mode == "tree" ? tree(automation, argv[2])
            : mode == "focus"         ? focus(automation, std::atoi(argv[2]))
                                      : 2;
    automation->Release();
    CoUninitialize();
    return result;
}
