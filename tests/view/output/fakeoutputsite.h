/*
 * Implements the two interfaces an output job talks to, COutputJobSite for its surroundings and
 * COutputPrompts for questions to the operator, without any window. A test fills the public fields
 * first, runs the job, then reads the log and the recorded lists. The site owns the device,
 * writer, options and folders and hands out references, so whatever the job changes in them can be
 * checked afterwards. The prompts write to a log they do not own; pointed at the site's log, they
 * put questions and job calls in one sequence.
 */
#pragma once
// A stand-in for the view, document and frame around an output job, and scripted operator
// prompts. Every call the job makes is written to a log, so that a test reads the job's
// course as one line.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "output/changeprompts.h"
#include "output/odevice.h"
#include "output/outputjob.h"
#include "output/plotterlanguage.h"
#include "platform/base/exceptions.h"

namespace outputtest {

struct FakePrompts : COutputPrompts {
    std::deque<OutputAnswer> tileAnswers;
    std::deque<OutputAnswer> changeAnswers;
    std::vector<CChangeRequest> changes;
    BOOL saveAnswer = TRUE;
    CString savePath;
    std::vector<COutputFileRequest> saves;
    // Must point to a living string before the first question, because every Ask method writes
    // through it unchecked.
    std::string* log = nullptr;

    OutputAnswer AskTileChange(int tile) override
    {
        *log += "tile" + std::to_string(tile) + "? ";
        return Next(tileAnswers);
    }
    OutputAnswer AskChange(const CChangeRequest& request) override
    {
        // Stored by value, so the request can be examined after the job has finished with its own.
        changes.push_back(request);
        *log += "change? ";
        return Next(changeAnswers);
    }
    BOOL AskOutputFile(COutputFileRequest& request) override
    {
        // Recorded before the path is filled in, so saves holds what the job proposed and not what
        // the operator chose. The path is set even when saveAnswer is FALSE.
        saves.push_back(request);
        *log += "save? ";
        request.path = savePath;
        return saveAnswer;
    }
    // Takes the queue by reference and consumes one answer a call. With a single queued answer the
    // first question gets it and the later ones get Continue, so a test queues only up to the last
    // answer that matters.
    static OutputAnswer Next(std::deque<OutputAnswer>& answers)
    {
        if (answers.empty())
            return OutputAnswer::Continue;
        const OutputAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
};

struct FakeSite : COutputJobSite {
    CODevice device;
    CPlotterLanguage writer;
    COutputOptions options;
    COutputFolders folders;
    CString title = "Drawing1";
    BOOL mappingAnswer = TRUE;
    BOOL tiled = FALSE;
    int tile = 0;
    BOOL outputRunning = TRUE;
    UINT prompt = 0;   // the prompt last shown
    // One pass into the writer: the test decides what the writer reports afterwards.
    std::function<void(FakeSite&)> pass = [](FakeSite& s) { s.writer.WriteString("PASS;"); };
    int passes = 0;
    BOOL abortHandlerTakes = TRUE;
    std::vector<UINT> reports;
    std::vector<std::string> systemErrors;
    std::vector<int> partners;
    // Returned by both hand-offs, so a test can see whether the job passes the result on.
    int handOffResult = 7;
    std::vector<BYTE> clipboard;
    UINT clipboardFailure = 0;
    std::string log;

    FakeSite()
    {
        // The writer keeps the address of a member of this same object, so the site has to stay
        // where it was constructed.
        writer.m_pDevice = &device;
        writer.m_nDatumMode = 3;
    }

    CODevice* Device() override { return &device; }
    CPlotterLanguage& Writer() override { return writer; }
    COutputOptions& Options() override { return options; }
    COutputFolders& Folders() override { return folders; }
    CString DocumentTitle() override { return title; }
    BOOL SetDeviceMapping(BOOL fixedFill, BOOL keepDatum) override
    {
        // The flags appear as digits: fixedFill TRUE with keepDatum FALSE gives "map10 ".
        log += "map" + std::to_string(fixedFill) + std::to_string(keepDatum) + " ";
        return mappingAnswer;
    }
    BOOL IsTiledMapping() override { return tiled; }
    // Not logged by itself; the number shows up in the next pass, as "pass2 " after tile 2.
    void SetOutputTile(int t) override { tile = t; }
    void RenderPass() override
    {
        // Counted and logged before the test's function runs, so a pass that throws is still on
        // record.
        ++passes;
        log += "pass" + std::to_string(tile) + " ";
        pass(*this);
    }
    // Leads to the same pass, so the log does not tell printing from direct output.
    void RunPrintCommand() override { RenderPass(); }
    BOOL HandleOutputAbort(const CException& e) override
    {
        log += "handler ";
        // The error is cleared whether or not the exception is then accepted.
        writer.m_nError = 0;
        // Only a user exception can count as handled, and only while abortHandlerTakes is set. The
        // cast is on a pointer, so another type gives null and FALSE instead of throwing.
        return abortHandlerTakes && dynamic_cast<const CUserException*>(&e) != nullptr;
    }
    void ReportSaveFailure(const CString& path, const CException&, UINT prompt) override
    {
        log += "report" + std::to_string(prompt) + "(" + path.str() + ") ";
        reports.push_back(prompt);
    }
    // Keeps the name of the failed call and drops the error code; the log gets no entry.
    void ReportSystemError(const char* call, DWORD) override { systemErrors.emplace_back(call); }
    void BeginWait(UINT) override {}
    void EndWait() override {}
    void ShowHelpMessage(int) override {}
    void ShowPrompt(UINT id) override { prompt = id; }
    void SetOutputRunning(BOOL running) override { outputRunning = running; }
    int SendToMill(BOOL) override { log += "mill "; return handOffResult; }
    int SendToEmbroidery(BOOL) override { log += "embroider "; return handOffResult; }
    void StartPartnerProgram(int language) override
    {
        log += "partner" + std::to_string(language) + " ";
        partners.push_back(language);
    }
    BOOL PrepareLink(int language) override
    {
        // For a language other than these three, outputFilePath is left as it was.
        if (language != kLangDenfordGnc && language != kLangEmco && language != kLangRoradeDiz700)
            return FALSE;
        options.outputFilePath = linkPath;
        return TRUE;
    }
    UINT PutTextOnClipboard(const std::vector<BYTE>& text) override
    {
        // A non-zero clipboardFailure is returned as it is and the earlier clipboard content
        // stays; 0 means the text was stored.
        if (clipboardFailure)
            return clipboardFailure;
        clipboard = text;
        return 0;
    }
    CString linkPath;
};

}  // namespace outputtest
