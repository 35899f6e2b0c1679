/*
 * Runs one export through an application session: connect the data set, fill the job from its
 * basic settings, build the summary while applying the request's choices, run the export, then
 * release the data set. Warnings from the data module and the job are gathered into the outcome,
 * and progress lines go to the optional note callback.
 */
#include "shell/batch_export.h"

#include "shell/export_setup.h"

namespace karuneo::shell {

namespace {

constexpr const char* kCreateFailedText = "中間ファイルの作成に失敗しました。\r";

void take(std::vector<std::string>& into, const TRunWarnings& warnings) {
    for (std::string& line : warnings.Items()) into.push_back(std::move(line));
}

}  // namespace

TBatchOutcome ExportDataSet(TAppSession& session, const TBatchRequest& request,
                            exporting::TExportProgress* progress, const TStopToken* stop,
                            const TBatchNote& note) {
    auto say = [&](const std::string& line) {
        if (note) note(line);
    };
    TBatchOutcome out;
    data::TDM& dm = session.DM();
    incometax::TSyotokuzeiDataExport& job = session.Job();

    say("connecting " + request.dataPath);
    session.Env().DataPath = request.dataPath;
    const TConnectOutcome connected =
        ConnectDataSet(dm, session.Env().HostName, request.dataPath, job.RequiredVersion);
    // ConnectDataSet already releases the data set on every refusal that follows a successful
    // connection, so this early return skips the final disconnect and carries over only the data
    // module's warnings.
    if (connected.result != TConnectResult::Connected) {
        take(out.warnings, dm.Warnings);
        out.message = connected.failure;
        out.hint = connected.hint;
        return out;
    }
    say("data version " + connected.dataVersion);

    if (std::string refusal = FillJobFromData(job, session.AccInfo(), request.dataPath); !refusal.empty()) {
        out.message = std::move(refusal);
    } else {
        TSummaryChoices choices;
        choices.generalIncomeKind = request.generalIncomeKind;
        choices.breakdowns = request.breakdowns;
        // Without an explicit choice, the data set's own TAXDEFUH setting is used.
        choices.taxExclusive = request.taxExclusive.value_or(session.AccInfo().TAXDEFUH);
        choices.outputFile = request.outputFile;
        choices.documentDir = request.documentDir;
        for (const std::string& line : BuildSummary(job, choices)) say(line);
        // Warns only when a tax mode was asked for, the statement is agriculture (kind 4), and the
        // request differs from the mode BuildSummary left on the job.
        if (request.taxExclusive && job.SyotokuSyurui == 4 && *request.taxExclusive != job.ZeinukiKubun)
            say("the tax choice has no effect on the agriculture statement: it is read in the data set's own "
                "tax mode");

        // Starts as failed so that an exception from RunExport ends in the failure branch.
        int result = exporting::kExportFailed;
        std::string reason;
        try {
            result = job.RunExport(progress, stop);
            reason = job.LastErrorMessage();
            if (!job.LastErrorDetail().empty()) reason += "\r" + job.LastErrorDetail();
        } catch (const std::exception& e) {
            // A failure outside the export's own errors (the writer, the file system): its own
            // message first, as the wizard shows it.
            session.Context().Messages().error(e.what());
            reason = e.what();
        }
        take(out.warnings, job.Warnings());
        // Any result other than created or stopped, kExportFailed included, gives Failed with the
        // create-failure text followed by the reason.
        if (result == exporting::kExportCreated) {
            out.result = TBatchResult::Created;
        } else if (result == exporting::kExportStopped) {
            out.result = TBatchResult::Stopped;
        } else {
            out.message = kCreateFailedText + reason;
        }
    }
    (void)dm.AccDatDisconnect(request.dataPath, true);
    // Releasing the data set rewrites its information file, which may add its own warning.
    take(out.warnings, dm.Warnings);
    // Clearing after taking keeps these lines out of a later export through the same session.
    dm.Warnings.Clear();
    return out;
}

}  // namespace karuneo::shell
