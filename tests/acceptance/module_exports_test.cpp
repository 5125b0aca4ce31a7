// What the host reads from the module file before any activation.
#include <gtest/gtest.h>

#include "sim/host.h"

namespace {

TEST(ModuleFile, DescriptorCarriesTheHostsWords) {
  sim::Module module = sim::loadModule(HEXLUME_MODULE_PATH);
  // ASSERT stops the test here when loading fails, since every check below reads through the
  // descriptor; the loader's error text is printed with the failure.
  ASSERT_NE(module.descriptor, nullptr) << module.error;
  EXPECT_EQ(module.descriptor->syncWord, 0x04121994u);
  EXPECT_EQ(module.descriptor->version, 3u);
  EXPECT_EQ(module.descriptor->machine, 0x300u);
  EXPECT_NE(module.startupResult, nullptr);
}

TEST(ModuleFile, ListsExactlyTheTwoHexlumeServers) {
  sim::Module module = sim::loadModule(HEXLUME_MODULE_PATH);
  ASSERT_NE(module.descriptor, nullptr) << module.error;
  const ServerRecord* servers = module.descriptor->servers;
  ASSERT_NE(servers, nullptr);
  EXPECT_STREQ(servers[0].className, "LayoutGeneric");
  EXPECT_STREQ(servers[0].serverName, "Hexlume");
  EXPECT_STREQ(servers[1].className, "CommandSequence");
  EXPECT_STREQ(servers[1].serverName, "Hexlume");
  // Both records point at one activation function, so a single entry serves both classes.
  EXPECT_EQ(servers[0].activate, servers[1].activate);
  EXPECT_EQ(servers[0].reserved, nullptr);
  EXPECT_EQ(servers[1].reserved, nullptr);
  // The third record has every field null, and that is where the list of servers ends.
  EXPECT_EQ(servers[2].className, nullptr);
  EXPECT_EQ(servers[2].serverName, nullptr);
  EXPECT_EQ(servers[2].activate, nullptr);
  EXPECT_EQ(servers[2].reserved, nullptr);
}

TEST(ModuleFile, UnknownServerIsNotFound) {
  sim::Module module = sim::loadModule(HEXLUME_MODULE_PATH);
  // A match needs both the class name and the server name: a known class with another server name,
  // or another class with the known server name, each give null.
  EXPECT_EQ(sim::findServer(module, "LayoutGeneric", "Other"), nullptr);
  EXPECT_EQ(sim::findServer(module, "ImageLoader", "Hexlume"), nullptr);
  EXPECT_NE(sim::findServer(module, "CommandSequence", "Hexlume"), nullptr);
}

TEST(ModuleFile, MissingFileReportsWhy) {
  // A path that cannot be loaded gives no descriptor and a non-empty error text.
  sim::Module module = sim::loadModule("/nonexistent/hexlume.so", false);
  EXPECT_EQ(module.descriptor, nullptr);
  EXPECT_FALSE(module.error.empty());
}

}  // namespace
