// Whole loads of one small collection. The input's first byte chooses one of
// the collection's files: 0 the collection file, 1 the bundle manifest, 2 the
// bundle extension, any other byte a manifest (the byte less 3, modulo the
// number of manifests). The rest of the input takes that file's place; then
// the collection is loaded and all five questions are asked, every answer
// released through the deleter handed out with it. The calls may raise
// standard errors only (the XML file list raises the JSON library's logic
// error for a reference it cannot read as text); anything else, a crash,
// undefined behaviour, a leak or a hang is a finding.
//
// The collection lives in a temporary folder of its own, and the path guard
// keeps every path that the library tests or opens inside it: a reference
// that leads out reads as a missing file.
#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "ManifestManager.h"
#include "convert/TextEncoding.h"
#include "platform/NativePath.h"
#include "platform/PathGuard.h"

namespace {

// Both members point at string literals, which live as long as the process. The content is
// measured with strlen, so it must not contain a zero byte.
struct CollectionFile {
  const char* path;  // below the collection folder
  const char* content;
};

// The collection file, the bundle manifest and the extension come first, in
// the order of the first byte's values; the manifests follow.
const CollectionFile kFiles[] = {
    {"Collection.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<Collection version="1.4">
  <Identity UPI2="DEP-RENDER" Name="Render Suite" DeploymentImagePath="D:\Deploy\Render" Symlink="true"/>
  <URLRoot>https://downloads.example.com/render/</URLRoot>
  <InstallType>Network</InstallType>
  <InternalConfiguration>
    <ManifestDownloadUrl>https://manifests.example.com/render/</ManifestDownloadUrl>
    <ComponentUpdateUrl>https://updates.example.com/render</ComponentUpdateUrl>
    <VuskInstallerUpgradeCode>{5A0E3C4B-0C1D-4E2F-9A8B-7C6D5E4F3A2B}</VuskInstallerUpgradeCode>
    <State>Released</State>
    <Env>Production</Env>
  </InternalConfiguration>
  <Bundles>
    <Bundle BundleID="Render" UPI2="BND-RENDER">
      <Applications>
        <Application UPI2="APP-RENDER">
          <CustomUserFiles>
            <CustomUserFile SourcePath="templates/render.ini" ImagePath="RenderSettings"/>
          </CustomUserFiles>
          <CustomProperties>
            <Property name="RenderSettings" value="Settings\render.ini"/>
          </CustomProperties>
        </Application>
      </Applications>
    </Bundle>
  </Bundles>
</Collection>
)"},
    {"Render/setup.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<Bundle>
  <Identity UPI2="BND-RENDER" UpgradeCode="{4E4D0000-1111-4000-8000-000000000001}" Type="Suite">
    <BuildNumber>27.0.980</BuildNumber>
  </Identity>
  <Configuration>
    <Attributes majorUpgrade="true"/>
  </Configuration>
  <Applications>
    <Application upi2="APP-RENDER" upgradeCode="{4E4D0000-2222-4000-8000-000000000002}" path="apps\render.xml"/>
    <Application upi2="APP-VIEWER" path="apps\viewer.xml"/>
    <Application upi2="APP-HELP" path="apps\help.xml" installAs="core"/>
  </Applications>
</Bundle>
)"},
    {"Render/setup_ext.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<BundleExtension>
  <Remove>
    <Packages>
      <Package upi2="PKG-LEGACY-CODEC"/>
    </Packages>
  </Remove>
  <Replace>
    <Packages>
      <Package toReplace="PKG-RENDER-ENGINE" upi2="PKG-RENDER-ENGINE2" sourceDir="updates" path="engine2.xml"/>
    </Packages>
  </Replace>
  <Add>
    <Packages>
      <Package sourceDir="extras" path="denoise.xml"/>
    </Packages>
  </Add>
</BundleExtension>
)"},
    {"Render/apps/render.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<Application>
  <Identity UPI2="APP-RENDER" UpgradeCode="{4E4D0000-2222-4000-8000-000000000002}" BuildNumber="27.0.980" DisplayName="Render" Type="Application"/>
  <Configuration>
    <InstallFile file="Render\setup.exe" contents="exe"/>
  </Configuration>
  <Payload sizePacked="73400320" sizeUnpacked="209715200">
    <File checkSum="7d793037a0760186574b0282f2f435e7" sizePacked="73400320" sizeUnpacked="209715200">https://downloads.example.com/render/setup.exe</File>
  </Payload>
  <Packages>
    <Package upi2="PKG-RUNTIME" path="packages\runtime.xml"/>
    <Package upi2="PKG-RENDER-ENGINE" upgradeCode="{UC-PKG-RENDER-ENGINE}" path="packages\engine.xml"/>
    <Package upi2="PKG-LEGACY-CODEC" path="packages\legacy-codec.xml"/>
  </Packages>
</Application>
)"},
    {"Render/apps/viewer.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<Application>
  <Identity UPI2="APP-VIEWER" UpgradeCode="{UC-APP-VIEWER}" BuildNumber="27.0.980" DisplayName="Viewer"/>
  <Packages>
    <Package upi2="PKG-REDIST" path="packages\redist.xml"/>
  </Packages>
</Application>
)"},
    {"Render/apps/help.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<Application>
  <Identity UPI2="APP-HELP" UpgradeCode="{UC-APP-HELP}" BuildNumber="27.0.980" DisplayName="Help"/>
  <Packages>
    <Package upi2="PKG-RUNTIME" path="packages\runtime.xml"/>
  </Packages>
</Application>
)"},
    {"Render/packages/runtime.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<Package>
  <Identity UPI2="PKG-RUNTIME" UpgradeCode="{UC-PKG-RUNTIME}" BuildNumber="27.0.1200" DisplayName="Runtime" Type="MSI"/>
  <Configuration>
    <InstallFile file="x64\runtime.msi" contents="msi"/>
    <AdditionalPackageInfo identifier="{PC-PKG-RUNTIME}"/>
  </Configuration>
  <Payload sizePacked="10485760" sizeUnpacked="26214400">
    <File checkSum="sha1:7437d221ab19a05ad0d226cc92b17b00c1eee6c4" sizePacked="10485760" sizeUnpacked="26214400">https://downloads.example.com/render/runtime.msi</File>
  </Payload>
  <Dependencies>
    <Dependency upi2="PKG-REDIST" path="packages\redist.xml"/>
  </Dependencies>
</Package>
)"},
    {"Render/packages/redist.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<Package>
  <Identity UPI2="PKG-REDIST" UpgradeCode="{UC-PKG-REDIST}" BuildNumber="27.0.1200" DisplayName="Redistributable" Type="MSI"/>
  <Payload sizePacked="2097152" sizeUnpacked="6291456">
    <File checkSum="sha1:7f812ca59c565f52237fcc4b1050d8ccdaeff51e" sizePacked="2097152" sizeUnpacked="6291456">https://downloads.example.com/render/redist.msi</File>
  </Payload>
</Package>
)"},
    {"Render/packages/engine.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<Package>
  <Identity UPI2="PKG-RENDER-ENGINE" UpgradeCode="{UC-PKG-RENDER-ENGINE}" BuildNumber="27.0.1200" DisplayName="Engine" Type="MSI"/>
  <Payload sizePacked="31457280" sizeUnpacked="94371840">
    <File checkSum="sha1:10589e6ba4550b1e6f703131446fe334f53e1cb0" sizePacked="31457280" sizeUnpacked="94371840">https://downloads.example.com/render/engine.msi</File>
  </Payload>
</Package>
)"},
    {"Render/packages/legacy-codec.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<Package>
  <Identity UPI2="PKG-LEGACY-CODEC" UpgradeCode="{UC-PKG-LEGACY-CODEC}" BuildNumber="27.0.1200" DisplayName="Legacy Codec" Type="MSI"/>
  <Dependencies>
    <Dependency upi2="PKG-REDIST" path="packages\redist.xml"/>
  </Dependencies>
</Package>
)"},
    {"Render/updates/engine2.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<Package>
  <Identity UPI2="PKG-RENDER-ENGINE2" UpgradeCode="{UC-PKG-RENDER-ENGINE}" BuildNumber="27.0.1300" DisplayName="Engine 2" Type="MSI"/>
  <Payload sizePacked="33554432" sizeUnpacked="100663296">
    <File checkSum="sha1:d78f9e426a73dad0dde094da0ff2421970d0464c" sizePacked="33554432" sizeUnpacked="100663296">https://downloads.example.com/render/engine2.msi</File>
  </Payload>
  <Dependencies>
    <Dependency upi2="PKG-RUNTIME" path="runtime.xml"/>
  </Dependencies>
</Package>
)"},
    {"Render/updates/runtime.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<Package>
  <Identity UPI2="PKG-RUNTIME" UpgradeCode="{UC-PKG-RUNTIME}" BuildNumber="27.0.1200" DisplayName="Runtime" Type="MSI"/>
  <Payload sizePacked="10485760" sizeUnpacked="26214400">
    <File checkSum="sha1:7437d221ab19a05ad0d226cc92b17b00c1eee6c4" sizePacked="10485760" sizeUnpacked="26214400">https://downloads.example.com/render/runtime.msi</File>
  </Payload>
</Package>
)"},
    {"Render/extras/denoise.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<Package>
  <Identity UPI2="PKG-DENOISE" UpgradeCode="{UC-PKG-DENOISE}" BuildNumber="27.0.1200" DisplayName="Denoise" Type="MSI"/>
  <Payload sizePacked="6291456" sizeUnpacked="15728640">
    <File checkSum="sha1:ae5bbeae15347d63ee46d516797f756acd8d639c" sizePacked="6291456" sizeUnpacked="15728640">https://downloads.example.com/render/denoise.msi</File>
  </Payload>
</Package>
)"},
};

// Thirteen files at present, which leaves ten manifests after the fixed places.
constexpr std::size_t kFileCount = sizeof kFiles / sizeof kFiles[0];
// Must match the number of leading entries in kFiles that have a byte value of their own, and stay
// below kFileCount: with no manifest left, FileAt would divide by zero.
constexpr std::size_t kFixedPlaces = 3;  // collection file, bundle manifest, extension

// Maps every byte value to a valid entry. With 13 files, byte 3 gives kFiles[3], byte 12 gives the
// last entry, byte 13 wraps to kFiles[3] again, and byte 255 gives 252 % 10 = 2, so kFiles[5]. The
// subtraction cannot wrap below zero, because smaller values have already returned.
const CollectionFile& FileAt(std::uint8_t place) {
  if (place < kFixedPlaces) return kFiles[place];
  return kFiles[kFixedPlaces + (place - kFixedPlaces) % (kFileCount - kFixedPlaces)];
}

using Question = KVR::Status (ManifestManager::*)(char**, BufferDeleter*) const;
// The same five questions, in the same order, as kHostQuestions in the bench generator.
const Question kQuestions[] = {&ManifestManager::GetUpgradeInfo,
                               &ManifestManager::GetDeploymentInfo, &ManifestManager::GetXmlFiles,
                               &ManifestManager::GetBundleUpi2s,
                               &ManifestManager::GetCustomUserFiles};

// Both strings are set once by LLVMFuzzerInitialize and only read afterwards. The helpers below
// build their paths from `folder`, so it has to be set before any of them is called.
std::string folder;          // the collection folder, every symbolic link resolved
std::string collectionPath;  // its collection file

// Ends the process with abort, which the fuzzer reports as a crash, so a broken setup stops the
// run instead of letting it go on with an incomplete collection.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "collection_load_fuzz: %s\n", what.c_str());
  std::abort();
}

// Mode "wb" truncates, so a short input leaves no tail of the longer content it replaces. A size
// of 0 is valid and leaves an empty file. The result of fclose counts too, because buffered bytes
// may reach the file only then.
void WriteFile(const std::string& path, const char* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
    Fail("cannot write " + path);
  }
}

void WriteFixedFile(const CollectionFile& file) {
  WriteFile(folder + "/" + file.path, file.content, std::strlen(file.content));
}

// Creates the folders between the collection folder and the file that `path` names. The search
// starts behind the slash that follows `folder`, so that folder itself is never created here. The
// last component has no slash after it and is left for WriteFile: "Render/apps/render.xml" creates
// Render, then Render/apps, while "Collection.xml" creates nothing.
void MakeFolders(const std::string& path) {
  for (std::size_t slash = path.find('/', folder.size() + 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string parent = path.substr(0, slash);
    // Several files share a folder, so finding it already there is the normal case after the first
    // of them.
    if (::mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) Fail("cannot create " + parent);
  }
}

// FTW_DEPTH visits the contents before their folder, which is needed because remove fails on a
// folder that is not empty. FTW_PHYS keeps the walk from following symbolic links, so a link would
// be removed and its target left alone. A nonzero result from remove ends the walk. The 16 limits
// how many descriptors the walk holds open at once.
void RemoveFolder() {
  ::nftw(
      folder.c_str(),
      [](const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }, 16,
      FTW_DEPTH | FTW_PHYS);
}

// The volatile store keeps the compiler from dropping the strlen calls, whose reads are the
// purpose of this logger: under a sanitizer, a text without an end or already released shows up
// here.
void IgnoreMessage(KVR::severity_level, const char* message, const char* detail) {
  // Both texts must be readable to their ends while the callback runs.
  volatile std::size_t length = std::strlen(message) + std::strlen(detail);
  (void)length;
}

}  // namespace

// Runs once, before the first input. The order matters: the folder must exist before it can be
// resolved, the files are written below the resolved path, and the guard is checked against a
// collection file that is already there.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* temp = std::getenv("TMPDIR");
  std::string pattern = std::string(temp != nullptr && *temp != '\0' ? temp : "/tmp") +
                        "/collection-load-fuzz-XXXXXX";
  // mkdtemp replaces the six X's in place, so the pattern has to end with them, and afterwards
  // `pattern` holds the name of the folder created.
  if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot create a folder from " + pattern);
  // With a null buffer, realpath allocates its result, which is why it is freed after the copy
  // into `folder`.
  char* real = ::realpath(pattern.c_str(), nullptr);
  if (real == nullptr) Fail("cannot resolve " + pattern);
  folder = real;
  std::free(real);
  // Registered after `folder` was constructed, so at exit the handler runs before that string is
  // destroyed and can still read it.
  std::atexit(RemoveFolder);
  for (const CollectionFile& file : kFiles) {
    MakeFolders(folder + "/" + file.path);
    WriteFixedFile(file);
  }
  collectionPath = folder + "/" + kFiles[0].path;

  // Static because the library is given a pointer to it, which has to stay valid for all later
  // inputs and not just for this function.
  static const platform::PathGuard guard(folder);
  platform::InstallPathGuard(&guard);
  // The guard must be in the library's way to the file system.
  if (platform::PathExists(u"/") || !platform::PathExists(Utf8ToUtf16(collectionPath))) {
    // "/" exists on every POSIX system, so seeing it means that the guard is not being asked. Not
    // seeing the collection file means that the guard refuses too much, and every load would then
    // end as a missing file.
    Fail("the path guard does not judge the library's paths");
  }

  // Set through a temporary manager, since the logger belongs to the process and not to one
  // manager; the managers made for each input log through it.
  ManifestManager().SetLogger(IgnoreMessage);
  return 0;
}

// An empty input replaces nothing and loads the collection as it stands. A single byte empties the
// chosen file. The byte 04 followed by "<A/>" puts those four characters into
// Render/apps/viewer.xml, which is kFiles[4].
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CollectionFile* replaced = size > 0 ? &FileAt(data[0]) : nullptr;
  if (replaced != nullptr) {
    WriteFile(folder + "/" + replaced->path, reinterpret_cast<const char*>(data) + 1, size - 1);
  }
  {
    // A new manager for each input, so no loaded state passes from one input to the next through
    // the object. The enclosing block destroys it before the replaced file is restored.
    const ManifestManager manager;
    try {
      // The status is ignored and an exception swallowed on purpose: the questions are asked after
      // a failed load too, as a host might do.
      manager.LoadCollectionXml(collectionPath.c_str());
    } catch (const std::exception&) {
    }
    for (const Question ask : kQuestions) {
      // Reset for each question, so a pointer released in the last round cannot be released again
      // when the next question throws before handing anything out.
      char* text = nullptr;
      BufferDeleter deleter;
      try {
        (manager.*ask)(&text, &deleter);
      } catch (const std::exception&) {
      }
      // Outside the try block, so a text handed out before an exception is released as well. The
      // deleter is read only when there is a text, so a question that sets the text has to set the
      // deleter with it.
      if (text != nullptr) deleter(text);
    }
  }
  // Puts the fixed content back, so each input starts from the same collection and a finding can
  // be reproduced from its input alone. Only this one file was overwritten, so rewriting the
  // others would just cost time.
  if (replaced != nullptr) WriteFixedFile(*replaced);
  return 0;
}
