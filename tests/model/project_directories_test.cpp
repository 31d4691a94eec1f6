#include <gtest/gtest.h>

#include <filesystem>

#include "model/model.h"
#include "model_fixtures.h"
#include "support/test_support.h"

namespace kestrova {
namespace {

class ProjectDirectoriesTest : public testing::KestrovaTest {
  protected:
    void SetUp() override {
        KestrovaTest::SetUp();
        root_ = testing::MakeDemoProject();
        root_->dir = project_.Path();
        root_->c_file = project_.Path() + "prog.c";
    }

    testing::ScratchInstallation installation_;
    testing::ScratchDirectory project_;
    std::unique_ptr<CProject> root_;
};

TEST_F(ProjectDirectoriesTest, DerivesEveryPathAndCreatesTheRootTree) {
    EXPECT_EQ(PrepareProjectDirectories(*root_), 1);
    const std::string d = project_.Path();
    EXPECT_EQ(root_->c_dir, d + "c_dir/");
    EXPECT_EQ(root_->vhdl_dir, d + "vhdl_dir/");
    EXPECT_EQ(root_->quartus_dir, d + "quartus_dir/");
    EXPECT_EQ(root_->functions_dir, d + "vhdl_dir/functions_dir/");
    EXPECT_EQ(root_->src_file, d + "c_dir/src/prog.c");
    for (const char* dir : {"c_dir", "vhdl_dir", "vhdl_dir/functions_dir", "quartus_dir/sub"}) {
        EXPECT_TRUE(std::filesystem::is_directory(d + dir)) << dir;
    }
    EXPECT_FALSE(std::filesystem::exists(d + "c_dir/src"));
    EXPECT_EQ(testing::ReadFile(d + "quartus_dir/design.qsf"), "settings");

    const CProject& ctl = *root_->functions->next->subproject;
    EXPECT_EQ(ctl.projname, "ctl");
    EXPECT_EQ(ctl.parent, root_.get());
    EXPECT_EQ(ctl.c_dir, d + "c_dir/ctl/");
    EXPECT_EQ(ctl.src_file, d + "c_dir/ctl/src/ctl.c");
    EXPECT_EQ(ctl.vhdl_dir, root_->vhdl_dir);
    EXPECT_EQ(ctl.quartus_dir, root_->quartus_dir);
    EXPECT_EQ(ctl.functions_dir, root_->functions_dir);
    EXPECT_EQ(ctl.c_file, root_->c_file);
    EXPECT_FALSE(std::filesystem::exists(d + "c_dir/ctl"));
}

TEST_F(ProjectDirectoriesTest, SecondPreparationCopiesNothing) {
    EXPECT_EQ(PrepareProjectDirectories(*root_), 1);
    const std::string firstLog = LogText();
    EXPECT_NE(firstLog.find("\nCopying "), std::string::npos);
    const std::string c_dir = root_->c_dir;
    EXPECT_EQ(PrepareProjectDirectories(*root_), 1);
    EXPECT_EQ(LogText(), firstLog);
    EXPECT_EQ(root_->c_dir, c_dir);
}

TEST_F(ProjectDirectoriesTest, MissingInstallationCopyStopsThePreparation) {
    FilesDir = project_.Path() + "nowhere/";
    EXPECT_EQ(PrepareProjectDirectories(*root_), 0);
    EXPECT_EQ(PromptTexts(), (std::vector<std::string>{
                                 "Invalid search: " + FilesDir +
                                     "quartus_project_directory/: No such file or directory",
                                 "Can not copy quartus directory " + FilesDir +
                                     "quartus_project_directory/ to " + root_->quartus_dir}));
    EXPECT_EQ(root_->functions_dir, "");
}

}  // namespace
}  // namespace kestrova
