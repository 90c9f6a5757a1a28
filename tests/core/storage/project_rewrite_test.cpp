// ProjectFile::rewrite, the copy that holds no work, against read followed by write,
// the open and save it stands for: the same outcome and the same bytes for every file,
// sound or damaged.
#include "core/model/korimo_doc.h"
#include "core/storage/project_file.h"

#include "support/sample_project.h"

#include <gtest/gtest.h>

#include <string>

using namespace korimo;

namespace {

std::string describe(const Outcome &outcome)
{
    if (outcome)
        return "done";
    const Problem &problem = outcome.problem();
    return problem.message() + " @" +
           (problem.offset() ? std::to_string(*problem.offset()) : std::string("-"));
}

std::string describe(const Expected<std::string> &bytes)
{
    return bytes ? "bytes:" + *bytes : "refused: " + bytes.problem().message();
}

// Rewriting bytes gives what reading them into a document and writing it gives.
void expectRewriteMatchesReadThenWrite(const std::string &bytes, const std::string &where)
{
    CKorimoDoc read;
    const Outcome readOutcome = ProjectFile::read(bytes, read);
    CKorimoDoc rewrittenDoc;
    const ProjectFile::Rewritten rewritten = ProjectFile::rewrite(bytes, rewrittenDoc);
    ASSERT_EQ(describe(rewritten.read), describe(readOutcome)) << where;
    if (!readOutcome)
        return;
    EXPECT_TRUE(rewrittenDoc.m_works.empty()) << where;
    EXPECT_EQ(describe(rewritten.written), describe(ProjectFile::write(read))) << where;
}

std::string sampleBytes()
{
    CKorimoDoc doc;
    fillSampleProject(doc);
    const Expected<std::string> bytes = ProjectFile::write(doc);
    EXPECT_TRUE(bytes);
    return bytes ? *bytes : std::string();
}

TEST(ProjectRewrite, SoundFilesWhatReadingTidiesAndWhatCannotBeStoredAgain)
{
    const std::string sample = sampleBytes();
    std::string lineEnds = sample;
    // The producer's text ended by CR LF, which reading drops to the line feed.
    lineEnds.insert(lineEnds.find('\n'), "\r");
    // Texts that read back ending in a carriage return, which cannot be stored again:
    // the producer's and the first work's name.
    std::string producerRefused = sample;
    producerRefused.insert(producerRefused.find('\n'), "\r\r");
    std::string workRefused = sample;
    workRefused.insert(workRefused.find("\xCD\xC1\xB7\xBD\xBF\xAA\xCD\xDA\n") + 8, "\r\r");
    CKorimoDoc empty;
    const Expected<std::string> emptyProject = ProjectFile::write(empty);
    ASSERT_TRUE(emptyProject);
    const struct
    {
        const char *what;
        std::string bytes;
        bool refused = false;
    } cases[] = {{"the sample", sample},
                 {"a line end with a carriage return", lineEnds},
                 {"bytes after the title texts", sample + "trailing"},
                 {"a particular that cannot be stored again", producerRefused, true},
                 {"a work name that cannot be stored again", workRefused, true},
                 {"an empty project", *emptyProject}};
    for (const auto &[what, bytes, refused] : cases) {
        expectRewriteMatchesReadThenWrite(bytes, what);
        CKorimoDoc doc;
        EXPECT_EQ(!ProjectFile::rewrite(bytes, doc).written, refused) << what;
    }
}

TEST(ProjectRewrite, EveryCutOfTheFile)
{
    const std::string sample = sampleBytes();
    for (std::size_t length = 1; length < sample.size(); ++length)
        expectRewriteMatchesReadThenWrite(sample.substr(0, length),
                                          "cut at " + std::to_string(length));
}

// A byte replaced anywhere: damaged counts and tags, texts that cannot be stored
// again (a carriage return at a text's end), bytes that are no GBK, negative counts.
TEST(ProjectRewrite, EveryByteReplaced)
{
    const std::string sample = sampleBytes();
    for (std::size_t at = 0; at < sample.size(); ++at) {
        for (const char replacement : {'\0', '\r', '\n', '\x80', '\xFF'}) {
            std::string bytes = sample;
            bytes[at] = replacement;
            expectRewriteMatchesReadThenWrite(bytes, "byte " + std::to_string(at) + " as " +
                                                         std::to_string(replacement & 0xFF));
        }
    }
}

} // namespace
