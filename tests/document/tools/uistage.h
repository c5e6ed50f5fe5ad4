#pragma once
// The application object and a main frame that routes every command to a sink, as the
// program's frame routes them to the active document. Kept apart from the document's headers.
#include <functional>
#include <memory>

class UiStage {
public:
    explicit UiStage(std::function<int(unsigned)> commandSink);
    ~UiStage();
    UiStage(const UiStage&) = delete;
    UiStage& operator=(const UiStage&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
