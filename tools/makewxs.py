#!/usr/bin/env python3
"""Writes the WiX source of kurun's MSI (for msitools' wixl) for every file of a folder.

    makewxs.py FOLDER VERSION ICON OUT.wxs

Per machine into Program Files\\kurun; the Start menu's ポポラン; the class folder the IT
department may give at install (CLASSFOLDER=..., kept in the registry and found again by an
upgrade); a major upgrade on every newer version, which leaves each account's settings alone
(they are not the installer's files). Component GUIDs follow from the files' paths, so that an
upgrade sees the same components.
"""
import os
import sys
import uuid
from xml.sax.saxutils import quoteattr

# Never change: Windows knows the installed program by it.
UPGRADE_CODE = "6B3E2F0A-5C1D-4E8B-9A47-3F2C1D0E9B51"
NAMESPACE = uuid.UUID(UPGRADE_CODE)


def ident(prefix, rel):
    return prefix + "_" + uuid.uuid5(NAMESPACE, rel).hex[:20]


def guid(rel):
    return str(uuid.uuid5(NAMESPACE, "component:" + rel)).upper()


def main():
    folder, version, icon, out = sys.argv[1:5]
    components = []
    lines = []

    def walk(rel, depth):
        path = os.path.join(folder, rel)
        for name in sorted(os.listdir(path)):
            r = os.path.join(rel, name) if rel else name
            p = os.path.join(folder, r)
            pad = "  " * depth
            if os.path.isdir(p):
                lines.append(f'{pad}<Directory Id="{ident("d", r)}" Name={quoteattr(name)}>')
                walk(r, depth + 1)
                lines.append(f"{pad}</Directory>")
                continue
            cid = "c_kurun_exe" if r == "kurun.exe" else ident("c", r)
            fid = "kurun.exe" if r == "kurun.exe" else ident("f", r)
            components.append(cid)
            lines.append(f'{pad}<Component Id="{cid}" Guid="{guid(r)}" Win64="yes">')
            lines.append(f'{pad}  <File Id="{fid}" Name={quoteattr(name)} '
                         f'Source={quoteattr(os.path.relpath(p, os.path.dirname(os.path.abspath(out))))} KeyPath="yes"/>')
            lines.append(f"{pad}</Component>")

    walk("", 6)
    files = "\n".join(lines)
    refs = "\n".join(f'      <ComponentRef Id="{c}"/>' for c in components)
    text = f"""<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="*" Name="ポポラン" Language="1041" Codepage="65001" Version="{version}"
           Manufacturer="ポポラン開発チーム" UpgradeCode="{UPGRADE_CODE}">
    <Package InstallerVersion="500" Compressed="yes" InstallScope="perMachine" 
             Description="ポポラン — とけいの よみかた" Manufacturer="ポポラン開発チーム"
             Languages="1041" SummaryCodepage="65001"/>
    <Media Id="1" Cabinet="kurun.cab" EmbedCab="yes"/>
    <MajorUpgrade DowngradeErrorMessage="A newer version of kurun is installed."/>
    <Icon Id="kurun.ico" SourceFile={quoteattr(os.path.relpath(icon, os.path.dirname(os.path.abspath(out))))}/>
    <Property Id="ARPPRODUCTICON" Value="kurun.ico"/>
    <Property Id="ARPURLINFOABOUT" Value="https://popolan.app/"/>
    <Property Id="ARPNOMODIFY" Value="1"/>
    <!-- The class folder (a local path or \\\\server\\share), given at install or kept from
         the installed version. -->
    <Property Id="CLASSFOLDER">
      <RegistrySearch Id="FindClassFolder" Root="HKLM" Key="Software\\Popolan\\kurun"
                      Name="ClassFolder" Type="raw" Win64="yes"/>
    </Property>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="ProgramFiles64Folder">
        <Directory Id="INSTALLDIR" Name="kurun">
{files}
        </Directory>
      </Directory>
      <Directory Id="ProgramMenuFolder">
        <Component Id="c_shortcut" Guid="{guid("shortcut")}" Win64="yes">
          <Shortcut Id="StartMenu" Name="ポポラン" Description="とけいの よみかた"
                    Target="[INSTALLDIR]kurun.exe" WorkingDirectory="INSTALLDIR"
                    Icon="kurun.ico"/>
          <RegistryValue Root="HKLM" Key="Software\\Popolan\\kurun" Name="Installed"
                         Type="integer" Value="1" KeyPath="yes"/>
        </Component>
      </Directory>
    </Directory>
    <DirectoryRef Id="TARGETDIR">
      <Component Id="c_classfolder" Guid="{guid("classfolder")}" Win64="yes">
        <RegistryValue Root="HKLM" Key="Software\\Popolan\\kurun" Name="ClassFolder"
                       Type="string" Value="[CLASSFOLDER]" KeyPath="yes"/>
      </Component>
    </DirectoryRef>
    <Feature Id="Complete" Level="1">
{refs}
      <ComponentRef Id="c_shortcut"/>
      <ComponentRef Id="c_classfolder"/>
    </Feature>
  </Product>
</Wix>
"""
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
