#!/usr/bin/env bash
# Fails unless every defined dynamic symbol of the given shared library is a
# member of ManifestManager.
set -euo pipefail
lib=${1:?usage: check_exports.sh LIBRARY}
symbols=$(nm -D --defined-only -C "$lib" | awk '{ $1 = ""; $2 = ""; sub(/^  /, ""); print }')
if [ -z "$symbols" ]; then
  echo "no exported symbols in $lib" >&2
  exit 1
fi
foreign=$(printf '%s\n' "$symbols" | grep -v '^ManifestManager::' || true)
if [ -n "$foreign" ]; then
  echo "symbols exported that are not members of ManifestManager:" >&2
  printf '%s\n' "$foreign" >&2
  exit 1
fi
for member in 'ManifestManager::ManifestManager()' 'ManifestManager::~ManifestManager()' \
              'ManifestManager::SetLogger(' 'ManifestManager::LoadCollectionXml(' \
              'ManifestManager::GetUpgradeInfo(' \
              'ManifestManager::GetDeploymentInfo(' 'ManifestManager::GetXmlFiles(' \
              'ManifestManager::GetBundleUpi2s(' \
              'ManifestManager::GetCustomUserFiles('; do
  if ! printf '%s\n' "$symbols" | grep -qF "$member"; then
    echo "missing export: $member" >&2
    exit 1
  fi
done
printf '%s\n' "$symbols"
