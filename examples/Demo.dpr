program Demo;

{ Sketchpad: a small drawing program with a main form, an about box and
  a few shapes, written as the sample project of veltrane-host. }

uses
  Forms,
  MainForm in 'MainForm.pas' {FormMain},
  AboutBox in 'AboutBox.pas' {FormAbout},
  Shapes in 'Shapes.pas',
  Geometry in 'source\Geometry.pas',
  Palette;

{$R *.res}

begin
  Application.Initialize;
  Application.Title := 'Sketchpad';
  Application.CreateForm(TFormMain, FormMain);
  Application.Run;
end.
