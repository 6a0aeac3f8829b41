#pragma once
// Binding to the simulator's equivalent-circuit extractors: the
// files-and-folders object of "ZAR_Common.dll" gives the installation
// folder, whose "simulators" folder holds the math library with the
// extractor service. Both are bound on first need and kept once obtained.
struct IKExtractorService;
struct IZarFilesAndFolders;

// "GetIZarFilesAndFolders" of "ZAR_Common.dll"; null (after a box) while it
// cannot be had.
IZarFilesAndFolders* GetIZarFilesAndFolders();

// "GetExtractorService" of "<installation folder>/simulators/ZarMath.dll";
// while it cannot be had, reports the assertion "simulators\varerod.dll
// missing, or its exported functions have changed!" and answers null.
IKExtractorService* LoadExtractorService();
